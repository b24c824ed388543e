#pragma once
// The generic list of the save file and the configuration lists. It behaves as a vector; the
// distinct type tells the serialiser to write a list record (items, size, version) instead
// of a plain array.
#include <vector>

template <class T>
class List : public std::vector<T> {
public:
    using std::vector<T>::vector;
};
