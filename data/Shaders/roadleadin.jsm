// The road leading into the plot from outside: asphalt repeated along it.
// Lit: the day's ambient light scales the colour, dark at night.
light; cull none;
layer 0; image Textures\ roadleadin.tga; suckme2;
