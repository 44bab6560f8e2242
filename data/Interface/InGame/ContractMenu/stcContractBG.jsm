// Contract list, every other row's background: unlit, two-sided, flat picture.
light no; cull none; depthwrite no;
layer 0; image Interface\InGame\ContractMenu\ stcContractBG.dds; magfilter point; minfilter point; mipfilter none;
