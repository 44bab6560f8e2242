// Junctions: each quad shows one quarter of the atlas, turned to its roads.
// Lit: the day's ambient light scales the colour, dark at night.
light;
layer 0; image Textures\ roadjunctions.tga; addressu clamp; addressv clamp; suckme2;
