// Build-menu button.
cull none; light no;
layer 0; image Interface\BuildMenu\Thumbnails\ observation.tga; addressu clamp; addressv clamp;
