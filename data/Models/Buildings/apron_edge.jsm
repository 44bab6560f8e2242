// The striped edge of a building's apron side. Layer 0: the picture times the vertex colour; layer 1: the red
// tint, off unless a preview asks for it.
// Lit: the day's ambient light scales the colour, dark at night.
light;
layer 0; image Models\Buildings\ apron_edge.tga; suckme2;
layer 1; image Models\Buildings\ tint_red.tga; suckme3;
