Glow:2; GlowNoDepth
Outline : 3 ,Fill
