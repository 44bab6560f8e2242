// Junctions: each quad shows one quarter of the atlas, turned to its roads.
// Lit: the day's ambient light scales the colour, dark at night.
// Both sides drawn: the flat surface shows from above whichever way its
// triangles turn under the camera's mirrored projection.
light; cull none;
layer 0; image Textures\ roadjunctions.tga; addressu clamp; addressv clamp; suckme2;
