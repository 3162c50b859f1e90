effect 1
technique Shared
pass
  program incpartHeights.glsl
technique Plain
pass
  program Plain.glsl
