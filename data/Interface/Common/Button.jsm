// The stand-in look of a button whose own picture cannot be made.
cull none; light no;
layer 0; image Interface\Common\ Button.dds; addressu clamp; addressv clamp;
