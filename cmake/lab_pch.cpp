// Owner of a precompiled header.
