// One running copy of the game per user: a lock file in the user's data folder. The
// lock is the operating system's own lock on the open file, so a copy that dies
// leaves nothing behind that could keep the next one out; the file only tells which
// process holds it.
#pragma once

enum InstanceLockResult {
    INSTANCE_LOCK_TAKEN,       // this process now holds the lock
    INSTANCE_LOCK_HELD,        // another running copy holds it
    INSTANCE_LOCK_UNAVAILABLE, // the lock file cannot be made or locked
};

constexpr const char* INSTANCE_LOCK_FILE = "varnholt.lock";

// Takes the lock in the user data folder. When another copy holds it, *holder is its
// process id as that copy wrote it (0 when unknown).
InstanceLockResult KernelLockInstance(long* holder);
// Gives the lock up (nothing when not held).
void KernelUnlockInstance();
