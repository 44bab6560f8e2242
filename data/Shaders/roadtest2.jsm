// Straight road: one texture repeat per cell along the section.
// Lit: the day's ambient light scales the colour, dark at night.
// Both sides drawn: the flat surface shows from above whichever way its
// triangles turn under the camera's mirrored projection.
light; cull none;
layer 0; image Textures\ road.tga; addressu wrap; addressv wrap; suckme2;
