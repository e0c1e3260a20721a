#pragma once
// The short (unqualified) name of a class, for naming objects after their component.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

template <class T>
std::string ShortTypeName() {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(T).name();
  std::free(demangled);
  if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}
