#pragma once
// The three ways a blast hits a cell: on its line, beside its line, and inside a bomb's diamond.
// Every rule does nothing for a position without a cell and ends with the cell's hit flash.
class Board;
class Item;
class Node;

namespace blasthits {
void LineHit(Board& b, int row, int col);
void SideHit(Board& b, int row, int col);
// `exploding` is the bomb whose diamond this is (it is not armed by its own blast), or none.
void BombHit(Board& b, Node* cell, const Item* exploding);
} // namespace blasthits
