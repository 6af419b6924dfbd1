/* Visibility and linkage of the public C interface. */
#ifndef ORBELINE_EXPORT_H
#define ORBELINE_EXPORT_H

#if defined(__GNUC__)
#define ORB_API __attribute__((visibility("default")))
#else
#define ORB_API
#endif

#ifdef __cplusplus
#define ORB_EXTERN_C_BEGIN extern "C" {
#define ORB_EXTERN_C_END }
#define ORB_NOEXCEPT noexcept
#else
#define ORB_EXTERN_C_BEGIN
#define ORB_EXTERN_C_END
#define ORB_NOEXCEPT
#endif

#endif
