// A puff of smoke: the picture's alpha times the particle's colour and fade, blended
// over what lies behind it; both sides, unlit, and never hiding the
// particles drawn after it.
alphablend; depthwrite no; cull none; light no;
layer 0; image Particles\ smoke.tga; addressu clamp; addressv clamp; suckme4;
