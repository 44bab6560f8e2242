// The mini-map: unlit, two-sided, one picture the game paints a pixel per
// plot cell (transparent where nothing stands).
light no; cull none; depthwrite no;
layer 0; image Interface\InGame\ minimap.dds; magfilter point; minfilter point; mipfilter none; addressu clamp; addressv clamp;
