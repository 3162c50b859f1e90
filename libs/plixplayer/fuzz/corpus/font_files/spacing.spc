spacing
0.125
