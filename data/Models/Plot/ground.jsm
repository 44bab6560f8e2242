// The plot's ground: one opaque layer. The plot puts the location's plot
// texture in the layer when it loads its materials; the grass stands in
// until then.
// Lit: the day's ambient light scales the colour, dark at night, as the
// terrain around the plot.
light; cull none;
layer 0; image Textures\Terrain\ plot_grass.tga; suckme2;
