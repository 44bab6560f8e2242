// Snow over the terrain: blended over it, its alpha the snow cover the
// weather lays down. The terrain sets that cover as the material's alpha,
// so the material, not the vertices, gives the colour and the alpha, lit by
// the day's ambient light as the land under it is.
alphablend; depthwrite no; cull none;
light; diffusesource material; ambientsource material;
layer 0; image Textures\Terrain\ snowfield.tga; suckme4;
