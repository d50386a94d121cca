/*
 * Holds the fixed table of sheet cells keyed by picture number and splits a picture code into a
 * picture number and a guide record. pictureCell looks a number up in pictureCells and falls back
 * to kDefaultCell, so any number gets a cell.
 */
#include "timetable/picturecells.h"

#include <cstdlib>
#include <map>

namespace timetable {

namespace {
const PictureCell kDefaultCell{515, 1, 157};
} // namespace

const std::map<int, PictureCell>& pictureCells()
{
    // A function-local static, built on the first call and returned by reference, so every caller
    // shares the one map.
    static const std::map<int, PictureCell> kCells = {
        {-10, {275, 411, 236}}, {-11, {513, 411, 269}}, {-12, {1, 370, 267}},
        {1, {1, 1, 265}},       {2, {1, 42, 265}},      {3, {1, 83, 265}},
        {4, {1, 124, 265}},     {5, {1, 165, 265}},     {6, {1, 206, 265}},
        {7, {1, 247, 201}},     {8, {1, 288, 265}},     {9, {1, 329, 265}},
        {10, {267, 329, 265}},  {11, {539, 329, 100}},  {12, {267, 1, 247}},
        {13, {267, 42, 293}},   {14, {267, 83, 265}},   {15, {267, 124, 201}},
        {16, {267, 165, 139}},  {17, {267, 206, 265}},  {18, {203, 247, 265}},
        {19, {406, 165, 202}},  {20, {562, 42, 138}},   {21, {406, 288, 248}},
        {22, {469, 247, 202}},  {23, {267, 288, 138}},  {24, {469, 124, 203}},
        {25, {533, 83, 139}},   {26, {533, 206, 138}},  {27, {640, 329, 105}},
        {28, {270, 370, 237}},  {29, {509, 370, 269}},  {30, {514, 1, 185}},
        {31, {609, 165, 172}},  {32, {1, 411, 272}},
    };
    return kCells;
}

PictureCell defaultPictureCell()
{
    return kDefaultCell;
}

PictureCell pictureCell(int p)
{
    const auto it = pictureCells().find(p);
    // A number with no entry, such as 0 or 33, gets the default cell.
    return it != pictureCells().end() ? it->second : kDefaultCell;
}

int pictureNumberOf(qint16 code)
{
    // Integer division truncates toward zero: 12345 gives 12 and -10123 gives -10.
    return code / 1000;
}
int guideRecordOf(qint16 code)
{
    // The remainder keeps the code's sign (-10123 % 1000 is -123), so abs makes the guide record
    // 123.
    return std::abs(code % 1000);
}

} // namespace timetable
