// The cell grid lines over the plot: faint, never hiding what is below. The
// line picture repeats once a cell and is filtered through its smaller
// levels, so distant lines fade into an even tint. Sorted after the ground
// they lie on, whichever material the renderer made first.
alphablend; depthwrite no; cull none; light no; sortpriority 1;
layer 0; imagehq Textures\ gridline.tga; magfilter linear; minfilter linear; mipfilter linear;
