effect 1
technique Main
pass
  program incmissingHeights.glsl
