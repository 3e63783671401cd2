// Tests that need a file's permissions to stop a read must also run where
// the tests run as root (CI does): root reads anything through its
// file-override capabilities, so while an ObeyFilePermissions lives this
// thread gives those up from its effective set and then meets the same
// permission checks as the file's owner. They stay permitted and come
// back when it ends. Active() is false where they could not be dropped.
#pragma once

class ObeyFilePermissions {
public:
    ObeyFilePermissions();
    ~ObeyFilePermissions();
    ObeyFilePermissions(const ObeyFilePermissions&) = delete;
    ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

    bool Active() const { return m_active; }

private:
    bool m_dropped = false;
    bool m_active = false;
};
