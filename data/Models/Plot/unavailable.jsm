// A see-through land overlay lying on the ground: drawn over it, both sides,
// after the ground and pulled toward the viewer so the two never fight for
// depth where they lie in one plane. Lit, as the ground below it: dark at
// night.
alphablend; depthwrite no; depthbias 16; sortpriority 1; cull none; light;
layer 0; image Models\Plot\ unavailable.tga; addressu clamp; addressv clamp; suckme2;
