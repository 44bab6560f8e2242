// White runway paint. Layer 0: the picture times the vertex colour; layer 1: the red
// tint, off unless a preview asks for it.
// Lit: the day's ambient light scales the colour, dark at night.
// Both sides drawn: the flat surface shows from above whichever way its
// triangles turn under the camera's mirrored projection.
light; cull none;
layer 0; image Models\Buildings\ paint.tga; suckme2;
layer 1; image Models\Buildings\ tint_red.tga; suckme3;
