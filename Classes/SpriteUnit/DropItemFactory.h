#pragma once

class SpriteUnit;

// Makes the pickup named `name` ("coin_01", "item_up" ...), autoreleased, in group 2, or
// null when its picture is missing. Every place that drops a pickup goes through here.
SpriteUnit* createDropItem(const char* name);
