effect 1
technique Main
pass
program missing.glsl
