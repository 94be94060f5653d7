#pragma once
// Each player wears one of a few coats, picked from its name alone, so that every client dresses
// the same player alike and two players are told apart at a glance.
#include <string>

constexpr int COATS = 5;

// 0 .. COATS - 1: the same for the same name, on every client and every run.
int Coat_Of(const std::string& name);

// The sprite sheet (without extension) of that coat: coat 0 is "images/player/player".
std::string Coat_Sheet(int coat);
