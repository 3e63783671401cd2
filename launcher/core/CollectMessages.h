#pragma once

#include "launcher/core/LaunchConfig.h"

#include <string>
#include <vector>

// A message sink for the tools: the reading's messages are kept, in order, in
// the caller's list instead of being shown.
class CollectMessages : public ConfigMessageSink {
public:
    explicit CollectMessages(std::vector<std::string>& texts) : m_texts(texts) {}
    void ShowMessage(const char* lpszText) override { m_texts.push_back(lpszText); }

private:
    std::vector<std::string>& m_texts;
};
