// Aprons: concrete slabs, one a cell.
// Lit: the day's ambient light scales the colour, dark at night.
light;
layer 0; image Textures\ apron.tga; addressu wrap; addressv wrap; suckme2;
