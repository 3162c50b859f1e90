effect 1
technique Main
pass
uniform Nowhere float4
