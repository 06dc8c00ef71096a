#pragma once

// The six upgrade attributes, by their keys in base/level.json. Levels run 0 to 5.
enum ShuZhiType : int {
    ShuZhiDiamond = 0,  // "diamond"
    ShuZhiShenyi = 1,   // "shenyi": auxiliary weapon level
    ShuZhiGongji = 2,   // "gongji": main weapon level
    ShuZhiBaoji = 3,    // "baoji": super mode
    ShuZhiHudun = 4,    // "hudun": shield
    ShuZhiFengbao = 5,  // "fengbao": bomb
};

inline constexpr int kShuZhiTypeCount = 6;
inline constexpr int kShuZhiMaxLevel = 5;

// One row of the upgrade table: the attribute's value at a level and the price to buy it.
struct ShuZhi {
    ShuZhiType type = ShuZhiDiamond;
    int Value = 0;
    int Price = 0;
};
