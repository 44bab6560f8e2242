// Contract list, the highlighted row's background: unlit, two-sided, flat picture.
light no; cull none; depthwrite no;
layer 0; image Interface\InGame\ContractMenu\ stcContractHighlight.dds; magfilter point; minfilter point; mipfilter none;
