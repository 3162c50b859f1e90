Spacing of the sample font: a share of the glyph height
0.1
