#pragma once
// A component that writes each lifecycle step it receives into a shared journal, so a test can
// compare the order of steps with a table.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace testing_support {

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

class Recorder : public engine::Component {
 public:
  Recorder(Journal* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  int value = 0;  // set by spawn code after AddComponent; Start reports what it saw
  bool recordUpdates = true;

  void Awake() override { journal_->Add(id_ + ".Awake"); }
  void OnEnable() override { journal_->Add(id_ + ".OnEnable"); }
  void Start() override { journal_->Add(id_ + ".Start(" + std::to_string(value) + ")"); }
  void Update() override {
    if (recordUpdates) journal_->Add(id_ + ".Update");
  }
  void OnDisable() override { journal_->Add(id_ + ".OnDisable"); }
  void OnDestroy() override { journal_->Add(id_ + ".OnDestroy"); }

 private:
  Journal* journal_;
  std::string id_;
};

}  // namespace testing_support
