// Declarations of the library's thread_local working storage across translation units.
#ifndef BCD58_BCD_THREAD_STORAGE_H
#define BCD58_BCD_THREAD_STORAGE_H

// BCD_TLS_EXTERN declares thread_local storage for use from other translation units. All of it
// is constant-initialized; saying so lets the compiler reach it by a plain thread-pointer offset
// instead of calling an initialization wrapper on every access.
#if defined(__clang__)
#define BCD_TLS_EXTERN [[clang::require_constant_initialization]] extern thread_local
#elif defined(__GNUC__)
#define BCD_TLS_EXTERN extern __constinit thread_local
#else
#define BCD_TLS_EXTERN extern thread_local
#endif

#endif
