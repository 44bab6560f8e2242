// Ratings font, page 0: unlit and two-sided, over everything drawn
// before it, the ink and its outline blended by their coverage. The page
// is clamped at its edges: a glyph in its first row or column never picks up
// the far side of the page.
light no; cull none; depthwrite no; depthread no;
alphablend;
layer 0; image Fonts\ ratings_0.tga; magfilter linear; minfilter linear; mipfilter none; addressu clamp; addressv clamp;
