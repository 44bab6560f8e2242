// Straight road: one texture repeat per cell along the section.
// Lit: the day's ambient light scales the colour, dark at night.
light;
layer 0; image Textures\ road.tga; addressu wrap; addressv wrap; suckme2;
