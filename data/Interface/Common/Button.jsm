// The build menu's item button when a type has no thumbnail: unlit,
// two-sided, flat.
light no; cull none; depthwrite no;
layer 0; image Interface\Common\ Button.dds; magfilter point; minfilter point; mipfilter none;
