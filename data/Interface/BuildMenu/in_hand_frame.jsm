// The frame around the build menu's item in hand: unlit, flat, see-through
// where its picture is clear.
alphablend; depthwrite no; cull none; light no;
layer 0; image Interface\BuildMenu\ in_hand_frame.tga; addressu clamp; addressv clamp;
