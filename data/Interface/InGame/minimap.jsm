// The mini-map: unlit, two-sided, one picture the game paints a pixel per
// 5 x 5 plot cells, laid over the ground drawn beneath it by each colour's
// alpha (land not owned shows barely, roads and buildings strongly).
light no; cull none; depthwrite no; alphablend;
layer 0; image Interface\InGame\ minimap.dds; magfilter point; minfilter point; mipfilter none; addressu clamp; addressv clamp;
