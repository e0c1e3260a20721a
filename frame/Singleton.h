#pragma once
// A lazy singleton of a plain class: the first read of Instance creates it.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }
};
