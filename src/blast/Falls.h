// A piece's fall to its cell, as gravity starts and re-aims it.
#pragma once

class Item;

// A piece given a new cell while it still falls towards its old one: its fall ends where it is,
// so the next `Item::Drop` carries it on to the new cell from there.
void StopFall(Item& piece);
