// Linux capabilities through the raw system calls, so the tests need no
// extra library: only the effective set changes, the permitted set stays.
#include "ObeyFilePermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool ReadCaps(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2]) {
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetEffective(bool withOverrides) {
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!ReadCaps(header, data))
        return false;
    if (withOverrides)
        data[0].effective |= kOverrides & data[0].permitted;
    else
        data[0].effective &= ~kOverrides;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ObeyFilePermissions::ObeyFilePermissions() {
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!ReadCaps(header, data))
        return;
    if ((data[0].effective & kOverrides) == 0) {
        m_active = true; // nothing overrides permissions here
        return;
    }
    m_dropped = SetEffective(false);
    m_active = m_dropped;
}

ObeyFilePermissions::~ObeyFilePermissions() {
    if (m_dropped)
        SetEffective(true);
}
