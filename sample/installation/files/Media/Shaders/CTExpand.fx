Expand
ExpandAlphaMask:2
