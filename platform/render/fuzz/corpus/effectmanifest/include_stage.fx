effect 1
technique Main
pass
  program incincProgram.glsl
