#pragma once
// Drawing orders of the board's overlay layers and of several interface canvases.
struct SortingOrders {
    static constexpr int S_Footcloth = 1;
    static constexpr int S_Moveoil = 9;
    static constexpr int S_Oil = 10;
    static constexpr int S_Lock = 11;

    static constexpr int UI_Top = 10;
    static constexpr int UI_NewbieHelp = 30;
    static constexpr int UI_Store_InLevelSelect = 40;
    static constexpr int UI_Rank = 40;
    static constexpr int UI_TopLevelSelect = 50;
    static constexpr int UI_BottomLevelSelect = 50;
    static constexpr int UI_BuyGameBeforeItem = 70;
    static constexpr int UI_Store_InLevelPlay = 80;
};
