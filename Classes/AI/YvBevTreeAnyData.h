#pragma once

// An untyped handle on a record owned by the caller, handed through the tree to conditions and leaves.
// There is no type tag: the writer and every reader agree on the record type by convention (the actors
// pass their BTNodeInputData and BTNodeOutputData).
//
// Lifetime: owns nothing; made on the stack for one tick, the record must outlive it.
class YvBevTreeAnyData {
  public:
    template <typename T>
    YvBevTreeAnyData(T* data) : data_(static_cast<void*>(data)) {}  // NOLINT: implicit by design

    template <typename T>
    [[nodiscard]] const T& getRealDataType() const {
        return *static_cast<const T*>(data_);
    }
    template <typename T>
    [[nodiscard]] T& getRealDataType() {
        return *static_cast<T*>(data_);
    }

  private:
    void* data_;
};
