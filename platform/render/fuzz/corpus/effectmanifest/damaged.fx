Broken:17
