// Aprons: concrete slabs, one a cell.
// Lit: the day's ambient light scales the colour, dark at night.
// Both sides drawn: the flat surface shows from above whichever way its
// triangles turn under the camera's mirrored projection.
// Drawn after the see-through owned-land wash that lies on the ground
// (sort priority 1), so the wash never tints the pavement.
light; cull none; sortpriority 2;
layer 0; image Textures\ apron.tga; addressu wrap; addressv wrap; suckme2;
