#pragma once
// The avatar pictures a player may choose, by list: what avatar data names. Bit 0 of the
// data picks the list (1 male, 0 female), the bits above the index in it; "img/avatars/" +
// name + ".png" is the picture. The avatar picker offers the same lists.
#include <array>
#include <string_view>

namespace AvatarNames {

inline constexpr std::array<std::string_view, 19> lst_male = {
    "A01", "A02", "C01", "C02", "D02", "E01", "E02", "E05", "G01", "G02",
    "G03", "G04", "G05", "I01", "I02", "K01", "K02", "M01", "M02"};
inline constexpr std::array<std::string_view, 18> lst_female = {
    "FA01", "FA02", "FC01", "FC02", "FD01", "FD02", "FD03", "FD04", "FD05",
    "FE01", "FE02", "FE05", "FH01", "FH02", "FH05", "FI02", "FG03", "FG04"};

// The picture of avatar data `a`; an index past its list gives the list's first name.
inline std::string PicturePath(int a) {
    const bool male = (a & 1) == 1;
    const unsigned index = static_cast<unsigned>(a) >> 1;
    const std::string_view name = male ? (index < lst_male.size() ? lst_male[index] : lst_male[0])
                                       : (index < lst_female.size() ? lst_female[index] : lst_female[0]);
    return "img/avatars/" + std::string(name) + ".png";
}

} // namespace AvatarNames
